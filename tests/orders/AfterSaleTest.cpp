// After-sale applications and reviews as a user makes them from "评价/售后": the form,
// pictures picked from the library, the uploads one after another and what the shop
// stores and shows afterwards.

#include <filesystem>
#include <fstream>

#include "Catalogue/Goods/VLDetailsColorModel.h"
#include "Catalogue/Goods/VLShopping.h"
#include "Catalogue/GoodsDetail/VLShopDetailsBoard.h"
#include "Orders/AfterSale/VLApplyBoard.h"
#include "Orders/AfterSale/VLApplyCell.h"
#include "Orders/AfterSale/VLApplyOrderBoard.h"
#include "Orders/AfterSale/VLApplyOrderCell.h"
#include "Orders/AfterSale/VLEvaluateBoard.h"
#include "Orders/AfterSale/VLEvaluateCell.h"
#include "Orders/Order/VLOrderObj.h"
#include "Orders/Order/VLProduct.h"
#include "Orders/Review/VLCommentCell.h"
#include "Orders/Review/VLCommentListBoard.h"
#include "Orders/Review/VLCommentModel.h"
#include "SignedInFixture.h"
#include "UploadNames.h"
#include "kits/placeholder/PlaceholderTextView.h"
#include "uikit/UIButton.h"
#include "uikit/graphics/UIColor.h"
#include "uikit/graphics/UIGraphics.h"
#include "uikit/graphics/UIImage.h"
#include "QXServices/Categories/NSObject/NSObject+TypeConversion.h"
#include "uikit/pickers/PhotoLibrary.h"
#include "uikit/scroll/UITableView.h"
#include "tests/support/Screenshots.h"

namespace {

// A plain picture of that shape, so that each upload can be told by what the shop stored.
void writePicture(const std::string& path, CGSize size) {
    // An opaque context at scale 1, so the stored picture has exactly the given size in pixels.
    UIGraphicsBeginImageContextWithOptions(size, true, 1);
    UIGraphicsGetCurrentContext()->setFillColor(UIColor::orangeColor());
    UIGraphicsGetCurrentContext()->fillRect({{0, 0}, size});
    auto image = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    Bytes png = UIImagePNGRepresentation(image);
    // The ofstream truncates, so an existing file of that path is replaced.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), static_cast<long>(png.size()));
}

class AfterSaleTest : public SignedInTest {
protected:
    // Each test starts with a library of three pictures, wide, tall and square, so shapes() can
    // tell after upload which was sent.
    void SetUp() override {
        SignedInTest::SetUp();
        const std::string library = host.dataFolder() + "/library";
        std::filesystem::create_directories(library);
        writePicture(library + "/IMG_0001.png", {300, 200});  // wide
        writePicture(library + "/IMG_0002.png", {200, 300});  // tall
        writePicture(library + "/IMG_0003.png", {250, 250});
        // The photo picker reads from this folder.
        PhotoLibrary::setFolder(library);
    }

    std::shared_ptr<VLApplyOrderBoard> openList() {
        auto board = std::make_shared<VLApplyOrderBoard>();
        nav->pushViewController(board, false);
        // Waits for the paid orders; the advance lets the rows lay out.
        EXPECT_TRUE(waitFor([&] { return !board->nodes().empty(); }));
        host.advance(0.5);
        return board;
    }
    std::shared_ptr<VLApplyOrderCell> row(const std::shared_ptr<VLApplyOrderBoard>& list, long section, long r) {
        return std::dynamic_pointer_cast<VLApplyOrderCell>(
            list->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(r, section)));
    }
    // Taps a view and advances 0.6 s; a null view or failed tap stops the test.
    void tapView(const std::shared_ptr<UIView>& view) {
        ASSERT_TRUE(view);
        auto result = driver.tap(view);
        ASSERT_TRUE(result) << result.message;
        host.advance(0.6);
    }
    // Photos in the picker are found by their file name as accessibility label.
    void tapLabel(const std::string& label) {
        auto result = driver.tapAccessibilityLabel(label);
        ASSERT_TRUE(result) << label << ": " << result.message;
        host.advance(0.6);
    }
    // Picks the photos in that order through the picker.
    void pick(const std::vector<std::string>& photos) {
        // The picker flow: the add button, the album, each photo in order, then "完成".
        tapLabel("添加图片");
        tapText("相机胶卷");
        for (auto& photo : photos) tapLabel(photo);
        tapText("完成");
        host.advance(0.6);
    }
    // The shape of each stored picture of the list, in order: 'w' wide, 't' tall, 's' square.
    std::string shapes(const std::vector<std::string>& stored) {
        std::string result;
        for (auto& path : stored) {
            // Stored paths start with "/uploads"; substr(8) drops those eight characters, so
            // "/uploads/a.png" becomes "/a.png" under the shop's uploads folder. A picture that
            // cannot be read ends the result with "?".
            auto image = UIImage::imageWithContentsOfFile(server->state().uploadsDir + path.substr(8));
            if (!image) return result + "?";
            CGSize size = image->size();
            // A 300 × 200 picture gives 'w', 200 × 300 't', 250 × 250 's'.
            result += size.width > size.height ? 'w' : size.width < size.height ? 't' : 's';
        }
        return result;
    }
    // The application form is row 0 of section 1.
    std::shared_ptr<VLApplyCell> applyForm(const std::shared_ptr<VLApplyBoard>& board) {
        return std::dynamic_pointer_cast<VLApplyCell>(
            board->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 1)));
    }
    // The review form is row 1 of section 0.
    std::shared_ptr<VLEvaluateCell> reviewForm(const std::shared_ptr<VLEvaluateBoard>& board) {
        return std::dynamic_pointer_cast<VLEvaluateCell>(
            board->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(1, 0)));
    }
    void typeReview(const std::shared_ptr<VLEvaluateBoard>& board, const std::string& text) {
        tapView(reviewForm(board)->contentTextView());
        ASSERT_TRUE(driver.type(text + "\n"));  // the return key ends the editing
        host.advance(0.5);
    }
    // Opens a review for a given line and order without going through the list.
    std::shared_ptr<VLEvaluateBoard> openReview(const std::shared_ptr<VLProduct>& line,
                                                const std::shared_ptr<VLOrderObj>& order) {
        auto board = std::make_shared<VLEvaluateBoard>();
        board->setProduct(line);
        board->setOrder(order);
        nav->pushViewController(board, false);
        host.advance(0.5);
        return board;
    }
    // Counts upload requests the server has received so far.
    int uploads() const { return requestsTo("/Common/UploadImg"); }

    // The address of a picture of that shape, stored as if uploaded earlier.
    std::string earlierUpload(CGSize size) {
        const std::string path = host.dataFolder() + "/earlier.png";
        writePicture(path, size);
        std::ifstream in(path, std::ios::binary);
        // newUploadName is given the file's bytes, so the name follows the shop's own naming for
        // uploads.
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        const std::string name = testshop::newUploadName(bytes);
        std::filesystem::create_directories(server->state().uploadsDir);
        std::filesystem::copy_file(path, std::filesystem::path(server->state().uploadsDir) / name);
        // The shop's full link to the copied picture.
        return server->state().link("/uploads/" + name);
    }
    // Submits two picked pictures: the first upload answers `earlier` (held a moment, so
    // that the second reply can be scripted before the second upload asks), the second fails.
    void submitFailingTheSecondUpload(const std::shared_ptr<UIButton>& submit, const std::string& earlier) {
        // The 300 holds this reply a moment, as the comment above says.
        server->scriptReply("/Common/UploadImg",
                            {R"({"Code": 200, "Message": "", "Data": ")" + earlier + R"("})", {}, 300});
        tapView(submit);
        // Once the held reply has gone out, the failing reply is scripted for the second upload.
        ASSERT_TRUE(waitFor([&] { return !server->state().scripts.waiting("/Common/UploadImg"); }));
        server->scriptReply("/Common/UploadImg", {R"({"Code": 500, "Message": "图片上传失败", "Data": ""})"});
        ASSERT_TRUE(waitFor([&] { return overlayText() == "网络异常或超时"; })) << overlayText();
        // Both pictures were tried: the first went through, the second failed.
        EXPECT_EQ(uploads(), 2);
        // Lets the failure message go.
        host.advance(3);
    }
    std::vector<std::string> storedPaths(const nlohmann::json& imgs) {
        std::vector<std::string> paths;
        for (auto& record : imgs)
            paths.push_back(record["ImgUrl"].get<std::string>().substr(server->webBaseURL().size() - 1));
        return paths;
    }
};

TEST_F(AfterSaleTest, AnApplicationSendsTheFormAndTwoPicturesInTheOrderPicked) {
    auto list = openList();
    // The newest paid order comes first.
    auto order = list->nodes()[0];
    tapView(row(list, 0, 0)->applyButton());
    auto board = top<VLApplyBoard>();
    ASSERT_TRUE(board);
    EXPECT_EQ(board->title(), "申请售后");
    EXPECT_TRUE(driver.findByText("颜色分类: " + *order->products[0]->color->color_Nm + " " +
                                  *order->products[0]->color->style_Nm));

    // Without a type nothing is sent.
    tapView(board->submitButton());
    EXPECT_EQ(overlayText(), "请选择售后类型");
    host.advance(3);

    auto form = applyForm(board);
    ASSERT_TRUE(form);
    tapText("退货");
    tapText("换货");
    // "换货" sets "1"; "退货" below sets "0".
    EXPECT_EQ(board->actionTypeStr(), "1");
    tapText("换货");  // tapped again: still an exchange, reported again
    EXPECT_EQ(board->actionTypeStr(), "1");
    tapText("退货");
    EXPECT_EQ(board->actionTypeStr(), "0");
    // The count field is found by its tag.
    tapView(form->contentView()->viewWithTag(VLApplyCell::kCountTag));
    ASSERT_TRUE(driver.type("1"));
    EXPECT_FALSE(board->numStr());  // reported only when the field ends editing
    // A tap on the section title ends editing, and only then is the count reported.
    tapText("售后类型");
    EXPECT_EQ(board->numStr(), "1");
    tapView(form->descriptionView());
    ASSERT_TRUE(driver.type("尺码偏小"));
    // The description is reported while typing, before the field ends editing.
    EXPECT_EQ(board->contentStr(), "尺码偏小");
    tapText("售后类型");

    // Tall first, then wide; the shop must store them in this order.
    pick({"IMG_0002.png", "IMG_0001.png"});
    ASSERT_EQ(form->imageArray()->size(), 2u);
    // With two pictures the add button moves on to x 230.
    EXPECT_EQ(form->phoneButton()->frame(), CGRectMake(90 + 140, 240, 60, 60));
    driver.writeScreenshot(screenshotPath("aftersale-application.png"));

    tapView(board->submitButton());
    // An accepted application closes the form and shows the list again.
    ASSERT_TRUE(waitFor([&] { return requestsTo("/Order/OrderAfterSale") == 1 && top<VLApplyOrderBoard>() == list; }))
        << overlayText();
    host.advance(1);

    // Two uploads in the multipart form the shop expects, then the application.
    std::vector<testshop::ReceivedRequest> sent;
    // Only uploads and applications, in the order they arrived.
    for (auto& request : server->requests())
        if (request.path == "/Common/UploadImg" || request.path == "/Order/OrderAfterSale") sent.push_back(request);
    ASSERT_EQ(sent.size(), 3u);
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(sent[k].path, "/Common/UploadImg");
        // Uploads name their use in the query, carry one file under "PhyPath" whose name starts
        // with "IMG" and are not signed.
        EXPECT_EQ(sent[k].queryValue("FileType"), "ORDER_AFTER");
        ASSERT_EQ(sent[k].files.size(), 1u);
        EXPECT_EQ(sent[k].files[0].fieldName, "PhyPath");
        EXPECT_EQ(sent[k].files[0].contentType, "applicaiton/json");
        EXPECT_EQ(sent[k].files[0].fileName.rfind("IMG", 0), 0u);
        EXPECT_EQ(sent[k].signature, testshop::SignatureStatus::Unsigned);
    }
    const auto& application = sent[2];
    // The application itself is signed.
    EXPECT_EQ(application.signature, testshop::SignatureStatus::Valid);
    EXPECT_EQ(application.field("OrderNo"), order->orderNo);
    const auto& line = *order->products[0];
    EXPECT_EQ(application.field("Product_ID"), line.goods->product_ID);
    EXPECT_EQ(application.field("Color_id"), line.color->color_ID);
    EXPECT_EQ(application.field("Style_id"), line.color->style_ID);
    EXPECT_EQ(application.field("ActionType"), "0");
    EXPECT_EQ(application.field("Num"), "1");
    // OrderFee is sent empty.
    EXPECT_EQ(application.field("OrderFee"), "");
    EXPECT_EQ(application.field("Qustion"), "尺码偏小");
    EXPECT_TRUE(application.hasField("Qustion"));
    auto imgs = nlohmann::json::parse(application.field("Imgs"));
    ASSERT_EQ(imgs.size(), 2u);
    // Each record holds only its ImgUrl.
    for (auto& record : imgs) EXPECT_EQ(record.size(), 1u) << record;

    auto stored = server->state().afterSales.applications(order->orderNo);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].actionType, "0");
    EXPECT_EQ(stored[0].question, "尺码偏小");
    ASSERT_EQ(stored[0].pictures.size(), 2u);
    // The first record is the shop's base URL joined with the first stored picture's path.
    EXPECT_EQ(imgs[0]["ImgUrl"], server->webBaseURL() + stored[0].pictures[0].substr(1));
    // Tall then wide: the pick order reached the shop.
    EXPECT_EQ(shapes(stored[0].pictures), "tw");
}

TEST_F(AfterSaleTest, AnAcceptedApplicationClosesTheFormSilentlyAndEachLineOfTheOrderMayBeApplied) {
    auto list = openList();
    auto order = list->nodes()[0];
    ASSERT_GE(order->products.size(), 2u) << "the demo's newest paid order has several lines";
    // Clears requests, so counts belong to one attempt; applies for an exchange without pictures
    // and submits.
    auto apply = [&](long line) {
        server->clearRequests();
        tapView(row(list, 0, line)->applyButton());
        auto board = top<VLApplyBoard>();
        EXPECT_TRUE(board);
        tapText("换货");
        tapView(board->submitButton());
        EXPECT_TRUE(waitFor([&] { return requestsTo("/Order/OrderAfterSale") == 1; }));
        return board;
    };

    apply(0);
    EXPECT_EQ(uploads(), 0);
    auto* sent = lastRequestTo("/Order/OrderAfterSale");
    ASSERT_TRUE(sent);
    // No pictures: no upload, and Imgs is an empty JSON array.
    EXPECT_EQ(sent->field("Imgs"), "[]");
    EXPECT_EQ(sent->signature, testshop::SignatureStatus::Valid);
    // Taken: the form goes without a word and the list, asked again, offers every line still.
    ASSERT_TRUE(waitFor([&] { return top<VLApplyOrderBoard>() == list && requestsTo("/Order/OrderList") > 0; }));
    host.advance(0.3);
    EXPECT_FALSE(ProgressHUD::isVisible()) << overlayText();
    // New node objects show the list was reloaded.
    ASSERT_TRUE(waitFor([&] { return list->nodes().size() > 0 && list->nodes()[0] != order; }));
    for (long line = 0; line < long(order->products.size()); ++line)
        EXPECT_FALSE(row(list, 0, line)->applyButton()->isHidden()) << line;
    auto stored = server->state().afterSales.applications(order->orderNo);
    ASSERT_EQ(stored.size(), 1u);
    // "1" is the exchange chosen in apply.
    EXPECT_EQ(stored[0].actionType, "1");
    EXPECT_EQ(stored[0].productId, order->products[0]->goods->product_ID);
    EXPECT_TRUE(stored[0].pictures.empty());

    // The same line again: the shop's refusal in its words, and the form stays for another try.
    auto again = apply(0);
    // The shop's refusal text is shown and the form stays open.
    ASSERT_TRUE(waitFor([&] { return overlayText() == "该商品的售后申请正在处理中"; })) << overlayText();
    EXPECT_EQ(top<VLApplyBoard>(), again);
    driver.writeScreenshot(screenshotPath("aftersale-refused.png"));
    host.advance(3);
    // The refused form is closed by hand before the next line.
    nav->popViewControllerAnimated(false);
    host.advance(0.5);

    // Another line of the same order is taken.
    apply(1);
    ASSERT_TRUE(waitFor([&] { return top<VLApplyOrderBoard>() == list; })) << overlayText();
    stored = server->state().afterSales.applications(order->orderNo);
    // Both lines' applications are stored, the second for the second line's product.
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[1].productId, order->products[1]->goods->product_ID);
}

TEST_F(AfterSaleTest, AFailedUploadStopsTheApplicationAndANewPickStartsTheUploadsAgain) {
    auto list = openList();
    auto order = list->nodes()[0];
    tapView(row(list, 0, 0)->applyButton());
    auto board = top<VLApplyBoard>();
    ASSERT_TRUE(board);
    tapText("退货");
    // Wide first, then tall.
    pick({"IMG_0001.png", "IMG_0002.png"});

    // The first picture goes through (held a moment, so the second reply can be scripted
    // before the second upload asks), the second fails: nothing is sent.
    server->scriptReply("/Common/UploadImg",
                        {R"({"Code": 200, "Message": "", "Data": "http://example.com/earlier.jpg"})", {}, 300});
    tapView(board->submitButton());
    // Waits until the held first reply has gone out before scripting the second reply.
    ASSERT_TRUE(waitFor([&] { return !server->state().scripts.waiting("/Common/UploadImg"); }));
    server->scriptReply("/Common/UploadImg", {R"({"Code": 500, "Message": "图片上传失败", "Data": ""})"});
    // The board shows its own "网络异常或超时", not the shop's "图片上传失败".
    ASSERT_TRUE(waitFor([&] { return overlayText() == "网络异常或超时"; })) << overlayText();
    EXPECT_EQ(uploads(), 2);
    // No application was sent after the failed upload.
    EXPECT_EQ(requestsTo("/Order/OrderAfterSale"), 0);
    host.advance(3);

    // A new pick replaces the pictures: the uploads start again from its first, and only
    // its pictures are sent.
    pick({"IMG_0003.png"});
    tapView(board->submitButton());
    ASSERT_TRUE(waitFor([&] { return requestsTo("/Order/OrderAfterSale") == 1 && top<VLApplyOrderBoard>() == list; }))
        << overlayText();
    // One more upload: only the new pick's picture.
    EXPECT_EQ(uploads(), 3);
    auto stored = server->state().afterSales.applications(order->orderNo);
    ASSERT_EQ(stored.size(), 1u);
    // Only the square picture was stored.
    EXPECT_EQ(shapes(stored[0].pictures), "s");
}

TEST_F(AfterSaleTest, AReviewWithPicturesShowsFirstAmongTheGoodsReviewsAndOnlyOnce) {
    auto list = openList();
    auto order = list->nodes()[0];
    auto line = order->products[0];
    // The first line must still be open for review.
    ASSERT_TRUE(line->color->canReview);
    tapView(row(list, 0, 0)->evaluateButton());
    auto board = top<VLEvaluateBoard>();
    ASSERT_TRUE(board);
    EXPECT_EQ(board->title(), "评价晒单");
    typeReview(board, "面料舒服，尺码标准");
    pick({"IMG_0003.png", "IMG_0001.png", "IMG_0002.png"});
    auto form = reviewForm(board);
    ASSERT_EQ(form->imageArray()->size(), 3u);
    // Side = (375 − 50) / 4 = 81.25; the fourth slot's x is 10 + 3 × 91.25 = 283.75, where the add
    // button goes after three pictures.
    const CGFloat side = (375 - 50) / 4.0;
    EXPECT_EQ(form->phoneButton()->frame(), CGRectMake(10 + 3 * (side + 10), 220, side, side));
    driver.writeScreenshot(screenshotPath("aftersale-review.png"));

    tapView(board->submitButton());
    ASSERT_TRUE(waitFor([&] { return overlayText() == "评论成功"; })) << overlayText();
    // Each of the three pictures was uploaded before the review was sent.
    EXPECT_EQ(uploads(), 3);
    auto* sent = lastRequestTo("/Product/ProductReviewSubmit");
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->signature, testshop::SignatureStatus::Valid);
    EXPECT_EQ(sent->field("Product_ID"), *line->goods->product_ID);
    EXPECT_EQ(sent->field("OrderNo"), order->orderNo);
    // Waits past kCloseDelay for the review board to close.
    host.advance(VLEvaluateBoard::kCloseDelay + 0.5);
    EXPECT_EQ(top<VLApplyOrderBoard>(), list);

    // Back on the list the line no longer offers a review.
    ASSERT_TRUE(waitFor([&] { return !list->nodes()[0]->products[0]->color->canReview; }));
    host.advance(0.5);
    EXPECT_TRUE(row(list, 0, 0)->evaluateButton()->isHidden());

    // The goods' reviews list it first, with its pictures in the order picked.
    auto reviews = std::make_shared<VLCommentListBoard>();
    // The reviews of the reviewed line's goods.
    reviews->setShop(line->goods);
    nav->pushViewController(reviews, false);
    ASSERT_TRUE(waitFor([&] { return !reviews->commentArray().empty(); }));
    // The new review is first in the list.
    auto mine = reviews->commentArray()[0];
    EXPECT_EQ(mine->reviewText, "面料舒服，尺码标准");
    EXPECT_EQ(mine->nickName, server->customer(kCustomer)->nickName);
    ASSERT_EQ(mine->imgs.count(), 3u);
    std::vector<std::string> stored;
    for (auto& record : mine->imgs.elements())
        stored.push_back(asNSString(record["ImgUrl"]).text().substr(server->webBaseURL().size() - 1));
    // Square, wide, tall: the order picked.
    EXPECT_EQ(shapes(stored), "swt");
    // Its row shows the three thumbnails once they have loaded.
    auto first = std::dynamic_pointer_cast<VLCommentCell>(
        reviews->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)));
    ASSERT_TRUE(first && first->pictureStrip());
    // Counts buttons in the strip that already have their image.
    EXPECT_TRUE(waitFor([&] {
        int loaded = 0;
        for (auto& view : first->pictureStrip()->subviews())
            if (auto thumbnail = std::dynamic_pointer_cast<UIButton>(view); thumbnail && thumbnail->currentImage()) ++loaded;
        return loaded == 3;
    }));
    host.advance(0.5);
    driver.writeScreenshot(screenshotPath("aftersale-review-listed.png"));
    nav->popViewControllerAnimated(false);
    host.advance(0.5);

    // The goods page's preview of the newest reviews starts with it too.
    auto goods = std::make_shared<VLShopping>();
    // Only the product id is set; the page fills the rest, such as name, when it loads.
    goods->product_ID = line->goods->product_ID;
    auto page = std::make_shared<VLShopDetailsBoard>();
    page->setShop(goods);
    nav->pushViewController(page, false);
    ASSERT_TRUE(waitFor([&] { return !goods->name.empty() && !page->commentArray().empty(); }));
    EXPECT_EQ(page->commentArray()[0]->reviewText, "面料舒服，尺码标准");
    // The review text can be scrolled to on the goods page.
    EXPECT_TRUE(driver.scrollToText(page->tableView(), "面料舒服，尺码标准"));
    nav->popViewControllerAnimated(false);
    host.advance(0.5);

    // A second review of the same line is refused in the shop's words.
    auto again = openReview(line, order);
    typeReview(again, "再评一次");
    tapView(again->submitButton());
    ASSERT_TRUE(waitFor([&] { return overlayText() == "该商品已评价过了"; })) << overlayText();
    // The refused review board stays open.
    EXPECT_EQ(top<VLEvaluateBoard>(), again);
}

TEST_F(AfterSaleTest, AFailedUploadStopsTheReviewAndTheNextSubmissionStartsAgain) {
    auto list = openList();
    auto order = list->nodes()[0];
    auto board = openReview(order->products[1], order);

    // No text yet: nothing leaves the phone.
    tapView(board->submitButton());
    // No text: the message shows and nothing is uploaded.
    EXPECT_EQ(overlayText(), "请输入评价内容");
    EXPECT_EQ(uploads(), 0);
    host.advance(3);

    typeReview(board, "很好");
    pick({"IMG_0001.png", "IMG_0002.png"});
    // Only this upload fails; the second picture is never tried.
    server->scriptReply("/Common/UploadImg", {R"({"Code": 500, "Message": "图片上传失败", "Data": ""})"});
    tapView(board->submitButton());
    ASSERT_TRUE(waitFor([&] { return overlayText() == "网络异常或超时"; })) << overlayText();
    host.advance(1);
    // One upload tried, no review sent.
    EXPECT_EQ(uploads(), 1);
    EXPECT_EQ(requestsTo("/Product/ProductReviewSubmit"), 0);

    // Lets the failure message go before submitting again.
    host.advance(2);
    tapView(board->submitButton());
    ASSERT_TRUE(waitFor([&] { return overlayText() == "评论成功"; })) << overlayText();
    // 1 + 2 = 3: both pictures are uploaded afresh.
    EXPECT_EQ(uploads(), 3);
    auto imgs = nlohmann::json::parse(lastRequestTo("/Product/ProductReviewSubmit")->field("Imgs"));
    // Both pictures reached the review.
    EXPECT_EQ(imgs.size(), 2u);
}

TEST_F(AfterSaleTest, SentAgainAfterAFailedUploadTheApplicationGoesOnAndTheReviewStartsAfresh) {
    auto list = openList();
    auto order = list->nodes()[0];
    // Stands for the first picture, already uploaded; it is wide, as IMG_0001 is.
    const std::string earlier = earlierUpload({300, 200});  // wide, as the first picture picked

    // The application keeps the picture that went through and uploads only the second.
    tapView(row(list, 0, 0)->applyButton());
    auto apply = top<VLApplyBoard>();
    ASSERT_TRUE(apply);
    tapText("退货");
    pick({"IMG_0001.png", "IMG_0002.png"});
    submitFailingTheSecondUpload(apply->submitButton(), earlier);
    EXPECT_EQ(requestsTo("/Order/OrderAfterSale"), 0);
    tapView(apply->submitButton());
    ASSERT_TRUE(waitFor([&] { return requestsTo("/Order/OrderAfterSale") == 1 && top<VLApplyOrderBoard>() == list; }))
        << overlayText();
    // 2 + 1 = 3: only the second picture was uploaded again.
    EXPECT_EQ(uploads(), 3);
    auto imgs = nlohmann::json::parse(lastRequestTo("/Order/OrderAfterSale")->field("Imgs"));
    ASSERT_EQ(imgs.size(), 2u);
    // The first record is the address kept from the failed submission.
    EXPECT_EQ(imgs[0]["ImgUrl"], earlier);
    // Wide then tall, in pick order.
    EXPECT_EQ(shapes(storedPaths(imgs)), "wt");

    // A review sent again uploads both pictures afresh, in pick order.
    server->clearRequests();
    auto review = openReview(order->products[1], order);
    typeReview(review, "很好");
    pick({"IMG_0001.png", "IMG_0002.png"});
    submitFailingTheSecondUpload(review->submitButton(), earlier);
    EXPECT_EQ(requestsTo("/Product/ProductReviewSubmit"), 0);
    tapView(review->submitButton());
    ASSERT_TRUE(waitFor([&] { return overlayText() == "评论成功"; })) << overlayText();
    // 2 + 2 = 4: the review uploads both pictures again.
    EXPECT_EQ(uploads(), 4);
    imgs = nlohmann::json::parse(lastRequestTo("/Product/ProductReviewSubmit")->field("Imgs"));
    ASSERT_EQ(imgs.size(), 2u);
    // The first picture's address is a fresh upload, not the one kept from before.
    EXPECT_NE(imgs[0]["ImgUrl"], earlier);
    EXPECT_EQ(shapes(storedPaths(imgs)), "wt");
}

}  // namespace
