#pragma once

#include "platform/widgets/MessageBox.h"

#include <QString>

// The texts of the program's message boxes, each written once, and the styles they are shown with.
namespace Messages {

// An error that ends the program: OK, the error icon, on top of every window.
inline constexpr unsigned kErrorStyle = MB_OK | MB_ICONERROR | MB_TOPMOST;
// A question before a destructive or irreversible command: OK and Cancel with the information icon.
inline constexpr unsigned kQuestionStyle = MB_OKCANCEL | MB_ICONINFORMATION;

inline QString Ending() {
    return QStringLiteral("問題が発生したため、本アプリケーションを終了します。");
}

inline QString AlreadyRunning() {
    return QStringLiteral("本アプリケーションは既に起動しているため、重複して起動することはできません。");
}

// Another session (another account, another login) runs the program from the same folder.
inline QString FolderInUse(const QString& folder) {
    return QStringLiteral("このフォルダーのネモリアは別のセッションで実行中のため、起動できません。\r\n"
                          "フォルダー：%1")
        .arg(folder);
}

inline QString HiddenToTray() {
    return QStringLiteral(
        "メインウインドウを表示するには、システム トレイ（通知領域）内の「ネモリア」アイコンをクリックしてください。");
}

inline QString MissingLink(const QString& file, int line) {
    return QStringLiteral("「%1」に%2行目がないため、開くことができません。").arg(file).arg(line);
}

// A line of url.dat that names nothing that can be opened (empty, or holding a NUL character).
inline QString UnusableLink(const QString& file, int line) {
    return QStringLiteral("「%1」の%2行目は開くことのできる場所ではありません。").arg(file).arg(line);
}

// A help page or the manual that the desktop cannot open (no browser or viewer): where it is, so
// that the user can open it by hand.
inline QString CannotOpen(const QString& where) {
    return QStringLiteral("ページを開くことができませんでした。ブラウザなど、開くためのアプリケーションが"
                          "見つかりません。\r\n場所：%1")
        .arg(where);
}

inline QString CloseQuestion() {
    return QStringLiteral("アプリケーションを終了します。");
}

inline QString ConfirmQuestion() {
    return QStringLiteral("それではこれより、設定した内容でアラーム開始時間に達した際の「アラーム通知」を起動します。"
                          "設定が適切かどうか確認してください。");
}

inline QString ExecuteQuestion() {
    return QStringLiteral(
        "それではこれより、設定した内容でアラーム通知処理を実行します。\r\n"
        "なお、「OK」ボタンの押下により、アラーム通知処理の開始と同時に本アプリケーションのメインウインドウが"
        "非表示となります。メインウインドウを表示する場合は、システム トレイ（通知領域）内に作られる"
        "「ネモリア」アイコンをクリックしてください。");
}

inline QString DeleteAllQuestion() {
    return QStringLiteral("アラーム通知リスト内の全てのデータを削除します。\r\n"
                          "なお、削除したデータは元に戻すことができませんのでご注意ください。");
}

inline QString DeleteRowQuestion() {
    return QStringLiteral("現在選択されている一行分のデータを削除します。\r\n"
                          "なお、削除したデータは元に戻すことができませんのでご注意ください。");
}

inline QString RowAlreadyDeleted() {
    return QStringLiteral("選択した一行分のデータは既に削除されているため、削除処理を中止しました。");
}

} // namespace Messages
