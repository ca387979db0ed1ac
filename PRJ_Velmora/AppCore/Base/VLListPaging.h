#pragma once
// How every paged list of the app loads and fails, in one place. A pull-down, and the
// list's own reloads (when it comes on screen, when its sort changes), ask the first page;
// the load-more footer asks the page after the last one that arrived. When a page arrives
// the owner has already put its items into the rows; a short page puts the end marker
// under the list. The footer shows under rows only: a list without rows shows none. A page
// that fails ends the spinning control and leaves the rows as they were, and the next
// load-more asks that page again. A first page that replaces the rows brings the scroll
// offset back into the new content, so a list scrolled deep never shows a blank page.
//
// The piece is a member of its board and is attached in the board's viewDidLoad.

#include <cstddef>
#include <cstdint>
#include <functional>

class QXTableViewBoard;

class VLListPaging {
public:
    struct Options {
        // How the shop numbers its first page: 0 (a `Skip` of page × size) or 1 (`PageNo`).
        std::int64_t firstPage = 1;
        std::size_t pageSize = 10;
        // Without load-more the list is one page, with no footer.
        bool loadsMore = true;
        // A pull-down header over the list.
        bool pullsDown = true;
    };
    // Sends the request for a page, in the shop's numbering.
    using Loader = std::function<void(std::int64_t page)>;

    // Installs the controls on the board's table and routes them to the loader.
    void attach(QXTableViewBoard& board, Options options, Loader load);

    // Asks the first page again, as a pull-down does, without the header's spinner.
    void loadFirstPage();
    bool isFirstPage(std::int64_t page) const { return page == options_.firstPage; }

    // The owner has taken the page's items into its rows (a first page replacing them):
    // reload, end the controls, and mark the end when fewer than a page came back.
    void pageArrived(std::int64_t page, std::size_t itemsInReply);
    // The page could not be had (no answer, or a refusal): reload with the rows the owner
    // kept, end the controls; the next load-more asks the page after the last that arrived.
    // With `markEnd` the footer shows the end marker instead of offering more.
    void pageFailed(std::int64_t page, bool markEnd = false);

    // Reloads the rows after a change of the owner's own (a row collected, removed), with
    // the end marker as it was.
    void reloadRows();
    // Whether the last page that came ended the list (no load-more is offered).
    bool atEnd() const { return atEnd_; }

    // The last page that arrived in the list (shop's numbering), or one before the first
    // when none has.
    std::int64_t lastArrivedPage() const { return options_.firstPage - 1 + arrived_; }

private:
    // The board's page counter runs from 1; the shop's pages from options_.firstPage.
    std::int64_t shopPage(std::int64_t counter) const { return counter - 1 + options_.firstPage; }
    std::int64_t counterOf(std::int64_t page) const { return page - options_.firstPage + 1; }
    void bringOffsetIntoRange();

    QXTableViewBoard* board_ = nullptr;
    Options options_;
    Loader load_;
    // Pages in the list, as the counter counts them: 0 before the first has arrived.
    std::int64_t arrived_ = 0;
    bool atEnd_ = false;
};
