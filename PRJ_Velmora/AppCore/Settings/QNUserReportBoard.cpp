/*
 * Builds the feedback form: a bordered placeholder text view with a submit button beneath it.
 * Submitting checks that the text is not empty and sends the record, encrypted together with its
 * path, to the feedback endpoint. A reply whose Code reads "200" shows thanks and pops the board
 * one second later. Other replies and network errors show an error and leave the text in place.
 * Every callback holds the board weakly, so once the board is gone a late reply is ignored.
 */
#include "AppCore/Settings/QNUserReportBoard.h"

#include "AppCore/Base/QXViewBoard+HUD.h"
#include "AppCore/Base/VLScreen.h"
#include "AppCore/Config/VLAppConfig.h"
#include "AppCore/Network/QNEncryption.h"
#include "AppCore/Network/VLReplyMessage.h"
#include "AppCore/Network/ZWNetworkManager.h"
#include "Catalogue/VLCatalogueColors.h"
#include "QXControls/Categories/UIButton/UIButton+Block.h"
#include "QXControls/Categories/UIImage/UIImage+Color.h"
#include "QXServices/Categories/NSObject/NSObject+TypeConversion.h"
#include "QXServices/Utils/SystemInfo/QXSystemInfo.h"
#include "foundation/Log.h"
#include "foundation/RunLoop.h"
#include "kits/placeholder/PlaceholderTextView.h"
#include "uikit/UIButton.h"
#include "uikit/UILabel.h"
#include "uikit/graphics/UIColor.h"
#include "uikit/graphics/UIFont.h"

namespace {
constexpr const char* kFeedbackPath = "Common/Feedback";
}

void QNUserReportBoard::viewDidLoad() {
    VLTableViewBoard::viewDidLoad();
    setTitle("用户反馈");
    const CGFloat width = VLScreen::share().width();

    contentTextView_ = std::make_shared<PlaceholderTextView>(CGRectMake(15, 80, width - 30, 200));
    contentTextView_->setBackgroundColor(UIColor::clearColor());
    contentTextView_->setAutocapitalizationType(UITextAutocapitalizationType::None);
    contentTextView_->setAutocorrectionType(UITextAutocorrectionType::No);
    contentTextView_->setReturnKeyType(UIReturnKeyType::Done);
    // The board is its own delegate, so textViewShouldChangeTextInRange can turn the return key
    // into the end of editing.
    contentTextView_->setDelegate(sharedAs<QNUserReportBoard>());
    contentTextView_->setFont(UIFont::systemFontOfSize(17));
    contentTextView_->setPlaceholder("请描述遇到的问题，我们将尽快解决。");
    contentTextView_->layer()->setBorderColor(vlLineGreyColor());
    contentTextView_->layer()->setBorderWidth(0.8);
    contentTextView_->layer()->setCornerRadius(3);
    view()->addSubview(contentTextView_);

    auto submit = UIButton::buttonWithType(UIButtonType::Custom);
    // Placed 32 points below the text view, which ends at 80 + 200.
    submit->setFrame(CGRectMake(15, 80 + 200 + 32, width - 30, 36));
    submit->setBackgroundImage(imageWithColor(vlAccentColor()));
    submit->setTitle("提交");
    submit->setTitleColor(UIColor::whiteColor());
    submit->titleLabel()->setFont(UIFont::boldSystemFontOfSize(18));
    submit->layer()->setCornerRadius(3);
    submit->layer()->setMasksToBounds(true);
    // The handler holds the board weakly, so the button it owns does not keep a popped board
    // alive.
    std::weak_ptr<QNUserReportBoard> weak = sharedAs<QNUserReportBoard>();
    addTouchUpInsideEventHandler(*submit, [weak](UIButton&) {
        if (auto board = weak.lock()) board->submitAction();
    });
    view()->addSubview(submit);
}

void QNUserReportBoard::submitAction() { postManuscriptInfo(); }

Value QNUserReportBoard::feedbackRecord(const std::string& text) {
    return Value::mutableDictionary({{"OSType", Value(1)},
                                     {"OSVersion", Value(QXSystemInfo::OSVersion())},
                                     {"AppVersion", Value(QXSystemInfo::appVersion().description())},
                                     {"Info", Value(text)}});
}

void QNUserReportBoard::postManuscriptInfo() {
    NSLog("提交用户反馈");
    const std::string text = contentTextView_->text();
    // Only a text of zero length is refused here, with a prompt and no request.
    if (text.empty()) {
        showWithStatus(*this, "请输入反馈意见");
        return;
    }
    contentTextView_->resignFirstResponder();
    showLoadingWithStatus(*this, "提交中");
    std::weak_ptr<QNUserReportBoard> weak = sharedAs<QNUserReportBoard>();
    ZWNetworkManager::POST(
        VLAppConfig::sharedInstance().webApiBase() + kFeedbackPath,
        QNEncryption::encryption(feedbackRecord(text), std::string("/") + kFeedbackPath),
        [weak](const Value& reply) {
            auto board = weak.lock();
            if (!board) return;
            // Code is compared as text after asNSString. Anything else, a missing Code included,
            // counts as failure and shows the reply's message or the fallback.
            if (asNSString(reply["Code"]).text() != "200") {
                showError(*board, replyMessage(reply, "提交失败，请稍后再试"));
                return;
            }
            showSuccess(*board, "您的意见已经提交，感谢支持！");
            // The success message shows for one second before the board pops. If the user has
            // already left, the weak pointer is empty and nothing happens.
            RunLoop::main().dispatchAfter(1, [weak] {
                if (auto board = weak.lock()) board->popBoard();
            });
        },
        [weak](const std::shared_ptr<NSError>& error) {
            NSLog("feedback: %s", error ? error->localizedDescription().c_str() : "");
            if (auto board = weak.lock()) showError(*board, "网络错误或超时");
        });
}

bool QNUserReportBoard::textViewShouldChangeTextInRange(UITextView& textView, NSRange, const std::string& text) {
    // Only an insertion that is exactly one newline is caught. Pasted text that contains newlines
    // still goes in.
    if (text == "\n") {
        textView.resignFirstResponder();
        return false;
    }
    return true;
}
