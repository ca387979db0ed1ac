#pragma once
// "用户反馈": a text to describe a problem and "提交", which sends it to the shop with
// the system and app versions.

#include <memory>
#include <string>

#include "AppCore/Base/VLTableViewBoard.h"
#include "uikit/text/UITextView.h"

class PlaceholderTextView;

class QNUserReportBoard : public VLTableViewBoard, public UITextViewDelegate {
public:
    std::string className() const override { return "QNUserReportBoard"; }
    void viewDidLoad() override;

    void submitAction();
    void postManuscriptInfo();
    // The return key ends editing instead of breaking the line.
    bool textViewShouldChangeTextInRange(UITextView& textView, NSRange range, const std::string& text) override;

    const std::shared_ptr<PlaceholderTextView>& contentTextView() const { return contentTextView_; }
    // What is sent: OSType 1, OSVersion, AppVersion and the text as Info.
    static Value feedbackRecord(const std::string& text);

private:
    std::shared_ptr<PlaceholderTextView> contentTextView_;
};
