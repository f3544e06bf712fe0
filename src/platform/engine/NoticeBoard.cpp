/*
 * Puts the runtime's current notice on a panel and takes it down when its time is over. Created
 * finds the panel and label once; PerFrame then compares the notice's serial with the last one
 * shown, so a new post replaces the text and restarts the time even while the panel is up. Without
 * a panel or label the frame does nothing.
 */
#include "platform/engine/NoticeBoard.h"

#include "platform/engine/FontMetrics.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Widgets.h"

void NoticeBoard::Created() {
    panel_ = object().Child(0);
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

namespace {
// The text with each line too wide for widthEms broken after its last space that fits.
std::string FitLines(const std::string& text, float widthEms) {
    std::string out, line;
    auto width = [](const std::string& t) { return font_metrics::Measure(t).width; };
    size_t start = 0;
    // start may equal the size: that pass keeps the empty line after a final newline.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string rest = text.substr(start, end - start);
        while (width(rest) > widthEms) {
            size_t cut = rest.rfind(' ');
            // Tries earlier spaces until the part before one fits. With room for seven equally
            // wide characters, "save has failed" is tried at 8, then cut at 4. Stopping at 0 keeps
            // cut - 1 from wrapping round.
            while (cut != std::string::npos && cut > 0 && width(rest.substr(0, cut)) > widthEms)
                cut = rest.rfind(' ', cut - 1);
            if (cut == std::string::npos || cut == 0) break;  // one word wider than the box
            out += rest.substr(0, cut) + "\n";
            rest = rest.substr(cut + 1);
        }
        out += rest;
        if (end == text.size()) break;
        out += '\n';
        start = end + 1;
    }
    return out;
}
}  // namespace

void NoticeBoard::Show(double now) {
    const Notice& notice = runtime().notice;
    shown_ = notice.Serial();
    // A long notice is broken into lines that fit the panel, as the fixed ones are.
    const RectBox* box = label_->object().Get<RectBox>();
    // Text is measured in ems, so the box width is divided by the font size, which must not be
    // zero.
    if (box && label_->fontSize > 0)
        label_->SetText(FitLines(notice.Text(), box->width / label_->fontSize));
    else
        label_->SetText(notice.Text());
    panel_->SetActive(true);
    shownAt_ = now;
}

void NoticeBoard::Hide() {
    if (panel_) panel_->SetActive(false);
}
