// How the window managers' settings are read into the look of the program's own title bars.
#include "platform/desktop/TitleBarLook.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The document has three name elements: the theme's own and one inside each font. Only their place
// in the tree tells them apart, so a reader that took the first match of a bare tag could mix them
// up. The text must start right at the XML declaration, since XML allows nothing before it.
const QString kRcXml = QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <theme>
    <name>Clearlooks</name>
    <font place="ActiveWindow"><name>DejaVu Sans</name><size>9</size><weight>bold</weight></font>
    <font place="MenuItem"><name>Serif</name><size>12</size><weight>normal</weight></font>
  </theme>
  <menu><file>menu.xml</file></menu>
</openbox_config>)");

// A theme as openbox's own are written: patterns for most keys, one key of its own that wins.
const QString kThemerc = QStringLiteral(R"(! a comment
*.justify: center
*.title.bg: Raised Gradient splitvertical
*.title.bg.color: #8CB0DC
*.title.bg.color.splitTo: #99BAE3
*.title.bg.colorTo: #86ABD9
*.title.bg.colorTo.splitTo: #7AA1D1
window.active.title.bg.highlight: 35
window.active.title.bg.shadow:    05
window.active.label.text.color: #ffffff
window.active.title.separator.color: #4e76a8
window.*.border.color: #585a5d
window.inactive.title.bg: Flat Solid
window.inactive.title.bg.color: #E3E2E0
window.inactive.label.text.color: #70747d
)");

TEST(TitleBarLookTest, OpenboxTitleBarsAreReadFromItsSettingsAndThemePatterns) {
    EXPECT_EQ(OpenboxThemeName(kRcXml), QStringLiteral("Clearlooks"));
    // A name element outside theme does not count, even when it is the only one in the document.
    EXPECT_EQ(OpenboxThemeName(QStringLiteral("<openbox_config><menu><name>x</name></menu></openbox_config>")),
              QString());

    const TitleBarLook look = OpenboxTitleBarLook(kRcXml, kThemerc);
    // The window title's font, not the menu's.
    EXPECT_EQ(look.FontFamily, QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(look.FontPoints, 9);
    EXPECT_TRUE(look.Bold);
    // The value comes from the pattern *.justify, which names no window state.
    EXPECT_EQ(look.Alignment, Qt::AlignHCenter);
    // Centred, yet not on the whole bar: the two are separate settings, and KWin's default below
    // is the case that has both.
    EXPECT_FALSE(look.CentredOnWholeBar);
    EXPECT_EQ(look.Border, QColor(0x58, 0x5a, 0x5d));
    // A split gradient: the top half from the split-to colour to the first, the lower from the second.
    EXPECT_EQ(look.Active.Top, QColor(0x99, 0xba, 0xe3));
    // The two plain colours meet in the middle: color ends the upper half and colorTo begins the
    // lower one, so the four stops run splitTo, color, colorTo, colorTo.splitTo.
    EXPECT_EQ(look.Active.UpperMiddle, QColor(0x8c, 0xb0, 0xdc));
    EXPECT_EQ(look.Active.LowerMiddle, QColor(0x86, 0xab, 0xd9));
    EXPECT_EQ(look.Active.Bottom, QColor(0x7a, 0xa1, 0xd1));
    // Raised: 35/256 lighter at the top (a channel stops at 255), 5/256 darker at the bottom, as
    // openbox draws them (measured on its own windows).
    EXPECT_EQ(look.Active.HighlightLine, QColor(173, 211, 255));
    // The shadow is worked out from the bottom colour, with the fraction dropped: red 122 loses
    // 122*5/256 = 2 and gives 120. The theme's "05" is read as decimal 5.
    EXPECT_EQ(look.Active.ShadowLine, QColor(120, 158, 205));
    EXPECT_EQ(look.Active.Text, QColor(0xff, 0xff, 0xff));
    EXPECT_EQ(look.Active.Separator, QColor(0x4e, 0x76, 0xa8));
    // Flat: one colour, no bevel; without a separator of its own, the border's colour.
    EXPECT_EQ(look.Inactive.Top, QColor(0xe3, 0xe2, 0xe0));
    // The pattern *.title.bg.color matches the inactive title too, but the inactive window's own
    // key wins, so the result is E3E2E0 and not 8CB0DC.
    EXPECT_EQ(look.Inactive.Bottom, look.Inactive.Top);
    // The split colours' patterns also match the inactive title; the Flat Solid texture is what
    // leaves them unused.
    EXPECT_FALSE(look.Inactive.UpperMiddle.isValid());
    EXPECT_FALSE(look.Inactive.HighlightLine.isValid());
    EXPECT_EQ(look.Inactive.Text, QColor(0x70, 0x74, 0x7d));
    EXPECT_EQ(look.Inactive.Separator, QColor(0x58, 0x5a, 0x5d));
}

TEST(TitleBarLookTest, MissingOrBrokenOpenboxSettingsLeaveTheProgramsOwnLook) {
    // The XML breaks off inside theme, one theme line has no colon, and the other matches a key
    // but holds no colour. Each must count as not set, without an error.
    const TitleBarLook look = OpenboxTitleBarLook(QStringLiteral("<openbox_config><theme>"),
                                                  QStringLiteral("justify\n*.title.bg.color: nocolour\n"));
    EXPECT_TRUE(look.FontFamily.isEmpty());
    // Zero points, an empty family and invalid colours are how a look says that a value was not
    // found.
    EXPECT_EQ(look.FontPoints, 0);
    EXPECT_EQ(look.Alignment, Qt::AlignLeft);
    EXPECT_FALSE(look.Active.Top.isValid());
    EXPECT_FALSE(look.Active.Text.isValid());
    EXPECT_FALSE(look.Border.isValid());
}

TEST(TitleBarLookTest, KWinTitleBarsAreReadFromTheColourSchemeAndBreeze) {
    struct Case {
        const char* Name;
        const char* Kdeglobals;
        const char* Breezerc;
        QString Family;
        qreal Points;
        bool Bold;
        Qt::Alignment Alignment;
        bool WholeBar;
        QColor ActiveBackground;
        QColor ActiveText;
    };
    // Each row changes what a value falls back on. The title's activeFont beats the general font,
    // which beats Noto Sans 10. Bold is weight 75 on Qt 5's scale but 700 on Qt 6's. AlignCenter
    // centres in the space left for the title, while no setting at all centres on the whole bar.
    const std::vector<Case> cases = {
        {"no settings at all", "", "", QStringLiteral("Noto Sans"), 10, false, Qt::AlignHCenter, true,
         QColor(239, 240, 241), QColor(35, 38, 41)},
        {"a scheme and a Qt 5 title font",
         "[General]\nfont=Cantarell,11,-1,5,50,0,0,0,0,0\n[WM]\n"
         "activeBackground=61,174,233\nactiveForeground=252,252,252\nactiveFont=Hack,9,-1,5,75,0,0,0,0,0\n",
         "[Windeco]\nTitleAlignment=AlignLeft\n", QStringLiteral("Hack"), 9, true, Qt::AlignLeft, false,
         QColor(61, 174, 233), QColor(252, 252, 252)},
        {"the general font and a Qt 6 font text", "[General]\nfont=Inter,10.5,-1,5,700,0,0,0,0,0,0,0,0,0,0,1\n",
         "[Windeco]\nTitleAlignment=AlignCenter\n", QStringLiteral("Inter"), 10.5, true, Qt::AlignHCenter, false,
         QColor(239, 240, 241), QColor(35, 38, 41)},
        {"colours that are none are Plasma's", "[WM]\nactiveBackground=red\nactiveForeground=1,2\n",
         "[Windeco]\nTitleAlignment=AlignRight\n", QStringLiteral("Noto Sans"), 10, false, Qt::AlignRight, false,
         QColor(239, 240, 241), QColor(35, 38, 41)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const TitleBarLook look = KWinTitleBarLook(QString::fromUtf8(c.Kdeglobals), QString::fromUtf8(c.Breezerc));
        EXPECT_EQ(look.FontFamily, c.Family);
        EXPECT_EQ(look.FontPoints, c.Points);
        EXPECT_EQ(look.Bold, c.Bold);
        EXPECT_EQ(look.Alignment, c.Alignment);
        EXPECT_EQ(look.CentredOnWholeBar, c.WholeBar);
        EXPECT_EQ(look.Active.Top, c.ActiveBackground);
        // Top and bottom are equal because a scheme gives one background colour, not a gradient.
        EXPECT_EQ(look.Active.Bottom, c.ActiveBackground);
        EXPECT_EQ(look.Active.Text, c.ActiveText);
        // No row sets an inactive colour, so this checks that the defaults fill it in.
        EXPECT_TRUE(look.Inactive.Top.isValid());
    }
}

} // namespace
