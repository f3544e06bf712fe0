/*
 * Shows the runtime's notice on a panel and hides it after a set number of real-time seconds; a
 * changed serial number, not changed text, marks a new notice.
 */
#include "platform/NoticeBoard.h"

#include "platform/Runtime.h"
#include "platform/SceneObject.h"
#include "platform/Widgets.h"

void NoticeBoard::Created() {
    panel_ = object().Child(0);
    // Without a panel or text label_ stays null, and PerFrame then does nothing.
    SceneObject* text = panel_ ? panel_->Child(0) : nullptr;
    label_ = text ? text->Get<TextLabel>() : nullptr;
    if (panel_) panel_->SetActive(false);
}

void NoticeBoard::PerFrame() {
    if (!panel_ || !label_) return;
    double now = runtime().clock.RealtimeSinceStartup();
    if (runtime().notice.Serial() != shown_)
        Show(now);
    else if (panel_->ActiveSelf() && now - shownAt_ >= seconds)
        Hide();
}

void NoticeBoard::Show(double now) {
    const Notice& notice = runtime().notice;
    shown_ = notice.Serial();
    label_->SetText(notice.Text());
    panel_->SetActive(true);
    shownAt_ = now;
}

void NoticeBoard::Hide() {
    if (panel_) panel_->SetActive(false);
}
