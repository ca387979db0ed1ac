#pragma once
// The app's one way into the customer-service chat. Any board opens the chat screen with
//
//     VLCustomerService::openChat(board);          // from an order or the "my" tab
//     VLCustomerService::openChat(board, goods);   // from a goods page: about that goods
//
// The screen is pushed, animated, on the board's navigation controller, with the app's back
// item ("返回", which leaves the chat) and the signed-in user's picture on their messages.
// It talks to the chat service set up at start-up (AppDelegate::initChatService).

#include <memory>

#include "kits/chat/ChatMessage.h"

class ChatViewController;
class UIViewController;
class VLShopping;

namespace VLCustomerService {

// nullptr when the board is not inside a navigation controller (nothing is opened then).
std::shared_ptr<ChatViewController> openChat(const std::shared_ptr<UIViewController>& board,
                                             const std::shared_ptr<VLShopping>& goods = nullptr);
// With the conversation and origin given by the caller (the message centre's chat rows).
std::shared_ptr<ChatViewController> openChat(const std::shared_ptr<UIViewController>& board, ChatOpening opening);

// What the chat is told about a goods: its id and the goods types ("1" for the app and for
// the client), by which customer service's desk finds it.
ChatGoodsInfo goodsInfo(const VLShopping& goods);

}  // namespace VLCustomerService
