#pragma once

#include <QPlainTextEdit>

// A multi-line text box as the classic memo: Tab moves the focus on instead of typing a tab, only
// whole lines are shown (no sliver of a line cut at the bottom edge), and the scroll bar's handle
// stands out from its groove, so that a text that goes on can be seen to go on.
class Memo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit Memo(QWidget* parent = nullptr);

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void ShowWholeLines();
};
