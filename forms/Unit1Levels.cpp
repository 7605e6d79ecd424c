// The ringing time and the volume level, whose sound is previewed whenever the user settles on one.
#include "forms/Unit1.h"

#include "platform/SoundChannel.h"

void TForm1::SetUpLevels() {
    connect(RadioGroup2, &RadioGroup::Click, this, &TForm1::RadioGroup2Click);
    connect(TrackBar1, &TrackBar::Change, this, &TForm1::TrackBar1Change);
    connect(TrackBar1, &TrackBar::Tracking, this, &TForm1::TrackBar1Tracking);
    connect(Label6, &ClickLabel::MouseDown, this, &TForm1::Label6MouseDown);
    connect(Label7, &ClickLabel::MouseDown, this, &TForm1::Label7MouseDown);
    connect(Label6, &ClickLabel::MouseUp, this, &TForm1::Label6MouseUp);
    connect(Label7, &ClickLabel::MouseUp, this, &TForm1::Label6MouseUp);
}

void TForm1::RadioGroup2Click() {
    static constexpr int kRingSeconds[] = {0, 1, 15, 60};
    const int item = RadioGroup2->ItemIndex();
    if (item == 0) {
        SetNoRinging();
        return;
    }
    FRingSeconds = kRingSeconds[item];
    // A label that is not enabled here keeps its state.
    if (TrackBar1->Position() != 0)
        Label6->setEnabled(true);
    TrackBar1->setEnabled(true);
    if (TrackBar1->Position() < TrackBar1->maximum())
        Label7->setEnabled(true);
    Label8->setEnabled(true);
}

// "なし": no ringing, level 0 (its change event runs when the level was not 0), the group disabled.
void TForm1::SetNoRinging() {
    FRingSeconds = 0;
    Label6->setEnabled(false);
    TrackBar1->setEnabled(false);
    TrackBar1->SetPosition(0);
    Label7->setEnabled(false);
    ShowLevelCaption(0);
    Label8->setEnabled(false);
}

// The caption beside the slider, which is also what a screen reader says of the slider.
void TForm1::ShowLevelCaption(int level) {
    Label8->setText(QStringLiteral("レベル%1").arg(level));
    TrackBar1->setAccessibleName(Label8->text());
}

void TForm1::TrackBar1Change() {
    FLevelChanged = true;
    ShowLevelCaption(TrackBar1->Position());
}

// A tracking event that moved the level follows its change event and plays nothing; the one that ends
// the key press or the mouse action plays the level then reached.
void TForm1::TrackBar1Tracking() {
    if (FLevelChanged) {
        FLevelChanged = false;
        return;
    }
    PlayLevelPreview();
}

void TForm1::Label6MouseDown() {
    TrackBar1->setFocus();
    TrackBar1->SetPosition(TrackBar1->Position() - 1);
}

void TForm1::Label7MouseDown() {
    TrackBar1->setFocus();
    TrackBar1->SetPosition(TrackBar1->Position() + 1);
}

void TForm1::Label6MouseUp() {
    PlayLevelPreview();
}

void TForm1::PlayLevelPreview() {
    const int level = TrackBar1->Position();
    if (level > 0) {
        SoundChannel::Instance().Play(FSounds.Sources[level]);
        Label6->setEnabled(true);
    } else {
        Label6->setEnabled(false);
    }
    Label7->setEnabled(level < TrackBar1->maximum());
}
