#include "platform/desktop/TitleBarLook.h"

#include <QMap>
#include <QRegularExpression>
#include <QStringList>
#include <QXmlStreamReader>

#include <algorithm>

namespace {

// An X resource file as openbox themes are written: "key: value" lines, '!' or '#' comments, keys
// that may be patterns in which '*' stands for any run of components.
class ResourceFile {
public:
    explicit ResourceFile(const QString& text) {
        for (const QString& line : text.split(u'\n')) {
            const QString trimmed = line.trimmed();
            const qsizetype colon = trimmed.indexOf(u':');
            if (trimmed.isEmpty() || trimmed.startsWith(u'!') || trimmed.startsWith(u'#') || colon <= 0)
                continue;
            FEntries.append({trimmed.left(colon).trimmed(), trimmed.mid(colon + 1).trimmed()});
        }
    }

    // The value of a full key: its own line, or else the longest pattern that matches it.
    QString Value(const QString& key) const {
        QString found;
        qsizetype foundLength = -1;
        for (const auto& [pattern, value] : FEntries) {
            if (pattern == key)
                return value;
            if (!pattern.contains(u'*') || pattern.size() <= foundLength)
                continue;
            const QString expression =
                u'^' + QRegularExpression::escape(pattern).replace(QStringLiteral("\\*"), QStringLiteral(".*")) + u'$';
            if (QRegularExpression(expression).match(key).hasMatch()) {
                found = value;
                foundLength = pattern.size();
            }
        }
        return found;
    }

    QColor Colour(const QString& key) const {
        const QColor colour(Value(key));
        return colour.isValid() ? colour : QColor();
    }

private:
    QList<std::pair<QString, QString>> FEntries;
};

// A raised texture's bevel line: each channel moved by its own 256ths.
QColor Bevel(const QColor& colour, int by) {
    if (!colour.isValid() || by == 0)
        return {};
    const auto moved = [by](int channel) { return std::clamp(channel + channel * by / 256, 0, 255); };
    return QColor(moved(colour.red()), moved(colour.green()), moved(colour.blue()));
}

TitleBarLook::Colours OpenboxColours(const ResourceFile& theme, const QString& state) {
    const QString title = QStringLiteral("window.%1.title.bg").arg(state);
    const QString texture = theme.Value(title).toLower();
    TitleBarLook::Colours colours;
    const QColor colour = theme.Colour(title + QStringLiteral(".color"));
    const QColor colourTo = theme.Colour(title + QStringLiteral(".colorTo"));
    if (texture.contains(u"gradient") && colourTo.isValid()) {
        if (texture.contains(u"splitvertical")) {
            // Two halves: from the first colour's split-to down to it, then from the second to its split-to.
            const QColor splitTo = theme.Colour(title + QStringLiteral(".color.splitTo"));
            const QColor colourToSplitTo = theme.Colour(title + QStringLiteral(".colorTo.splitTo"));
            colours.Top = splitTo.isValid() ? splitTo : colour;
            colours.UpperMiddle = colour;
            colours.LowerMiddle = colourTo;
            colours.Bottom = colourToSplitTo.isValid() ? colourToSplitTo : colourTo;
        } else {
            colours.Top = colour;
            colours.Bottom = colourTo;
        }
    } else {
        colours.Top = colours.Bottom = colour;
    }
    if (texture.contains(u"raised")) {
        colours.HighlightLine = Bevel(colours.Top, theme.Value(title + QStringLiteral(".highlight")).toInt());
        colours.ShadowLine = Bevel(colours.Bottom, -theme.Value(title + QStringLiteral(".shadow")).toInt());
    }
    colours.Text = theme.Colour(QStringLiteral("window.%1.label.text.color").arg(state));
    colours.Separator = theme.Colour(QStringLiteral("window.%1.title.separator.color").arg(state));
    if (!colours.Separator.isValid())
        colours.Separator = theme.Colour(QStringLiteral("window.%1.border.color").arg(state));
    return colours;
}

// The title font of an rc.xml: <theme><font place="ActiveWindow"> with its name, size and weight.
void ReadOpenboxTitleFont(const QString& rcXml, TitleBarLook& look) {
    QXmlStreamReader xml(rcXml);
    bool inTitleFont = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"font") {
            inTitleFont = xml.attributes().value(QStringLiteral("place")) == u"ActiveWindow";
        } else if (xml.isEndElement() && xml.name() == u"font") {
            inTitleFont = false;
        } else if (inTitleFont && xml.isStartElement()) {
            const QString element = xml.name().toString();
            const QString value = xml.readElementText().trimmed();
            if (element == u"name")
                look.FontFamily = value;
            else if (element == u"size")
                look.FontPoints = value.toDouble();
            else if (element == u"weight")
                look.Bold = value.compare(u"bold", Qt::CaseInsensitive) == 0;
        }
    }
}

// An INI file as KDE writes its settings: [Group] lines, then key=value lines.
QMap<QString, QString> IniGroup(const QString& text, const QString& group) {
    QMap<QString, QString> values;
    bool inGroup = false;
    for (const QString& line : text.split(u'\n')) {
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(u'[')) {
            inGroup = trimmed == u'[' + group + u']';
            continue;
        }
        const qsizetype equals = trimmed.indexOf(u'=');
        if (inGroup && equals > 0)
            values.insert(trimmed.left(equals).trimmed(), trimmed.mid(equals + 1).trimmed());
    }
    return values;
}

// "r,g,b" as KDE writes a colour; the fallback when it is not one.
QColor KdeColour(const QString& value, QColor fallback) {
    const QStringList parts = value.split(u',');
    if (parts.size() < 3)
        return fallback;
    bool red = false, green = false, blue = false;
    const QColor colour(parts[0].toInt(&red), parts[1].toInt(&green), parts[2].toInt(&blue));
    return red && green && blue && colour.isValid() ? colour : fallback;
}

// A font as Qt writes it: family, points, pixels, style hint, weight, … The weight is on Qt 5's scale
// (50 regular, 75 bold) in the ten fields Qt 5 writes, on the CSS scale (400, 700) in Qt 6's longer text.
void ReadKdeFont(const QString& value, TitleBarLook& look) {
    const QStringList fields = value.split(u',');
    if (fields.size() < 5 || fields[0].isEmpty())
        return;
    look.FontFamily = fields[0];
    look.FontPoints = std::max(fields[1].toDouble(), 0.0);
    const int weight = fields[4].toInt();
    look.Bold = fields.size() > 10 ? weight >= 600 : weight >= 63;
}

} // namespace

QString OpenboxThemeName(const QString& rcXml) {
    QXmlStreamReader xml(rcXml);
    QStringList path;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            path << xml.name().toString();
            if (path.size() >= 2 && path.last() == u"name" && path[path.size() - 2] == u"theme")
                return xml.readElementText().trimmed();
        } else if (xml.isEndElement() && !path.isEmpty()) {
            path.removeLast();
        }
    }
    return {};
}

TitleBarLook OpenboxTitleBarLook(const QString& rcXml, const QString& themerc) {
    const ResourceFile theme(themerc);
    TitleBarLook look;
    ReadOpenboxTitleFont(rcXml, look);
    const QString justify = theme.Value(QStringLiteral("window.label.text.justify")).toLower();
    look.Alignment = justify == u"center" ? Qt::AlignHCenter : justify == u"right" ? Qt::AlignRight : Qt::AlignLeft;
    // Below the border and the label's padding.
    const QString border = theme.Value(QStringLiteral("border.width"));
    const QString padding = theme.Value(QStringLiteral("padding.height"));
    look.TextTopPx = (border.isEmpty() ? 1 : border.toInt()) + (padding.isEmpty() ? 3 : padding.toInt());
    look.Active = OpenboxColours(theme, QStringLiteral("active"));
    look.Inactive = OpenboxColours(theme, QStringLiteral("inactive"));
    look.Border = theme.Colour(QStringLiteral("window.active.border.color"));
    if (!look.Border.isValid())
        look.Border = theme.Colour(QStringLiteral("border.color"));
    return look;
}

TitleBarLook KWinTitleBarLook(const QString& kdeglobals, const QString& breezerc) {
    const QMap<QString, QString> wm = IniGroup(kdeglobals, QStringLiteral("WM"));
    TitleBarLook look;
    // What KWin draws where the colour scheme says nothing (measured: Breeze's window grey for both).
    look.Active.Top = look.Active.Bottom =
        KdeColour(wm.value(QStringLiteral("activeBackground")), QColor(239, 240, 241));
    look.Active.Text = KdeColour(wm.value(QStringLiteral("activeForeground")), QColor(35, 38, 41));
    look.Inactive.Top = look.Inactive.Bottom =
        KdeColour(wm.value(QStringLiteral("inactiveBackground")), QColor(239, 240, 241));
    look.Inactive.Text = KdeColour(wm.value(QStringLiteral("inactiveForeground")), QColor(35, 38, 41));
    // The window title font; Plasma's is the general font, Noto Sans of 10 points, unless set.
    look.FontFamily = QStringLiteral("Noto Sans");
    look.FontPoints = 10;
    ReadKdeFont(IniGroup(kdeglobals, QStringLiteral("General")).value(QStringLiteral("font")), look);
    ReadKdeFont(wm.value(QStringLiteral("activeFont")), look);
    const QString alignment = IniGroup(breezerc, QStringLiteral("Windeco")).value(QStringLiteral("TitleAlignment"));
    look.Alignment = alignment == u"AlignLeft"    ? Qt::AlignLeft
                     : alignment == u"AlignRight" ? Qt::AlignRight
                                                  : Qt::AlignHCenter;
    look.CentredOnWholeBar = alignment.isEmpty() || alignment == u"AlignCenterFullWidth";
    // Breeze's icon is a button's size, well inside its taller bar.
    look.IconShare = 0.64;
    return look;
}
