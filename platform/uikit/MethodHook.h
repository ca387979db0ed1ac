#pragma once
// A replaceable platform operation: the stand-in for exchanging a method's implementation
// for the whole process when a framework loads. The replacement receives the
// implementation it replaced and calls it to reach the previous behaviour.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <functional>
#include <utility>

template <class Signature>
class MethodHook;

template <class R, class... Args>
class MethodHook<R(Args...)> {
public:
    using Implementation = std::function<R(Args...)>;

    MethodHook(Implementation original) : original_(original), current_(std::move(original)) {}

    R operator()(Args... args) const { return current_(std::forward<Args>(args)...); }

    // Installs a replacement and answers the implementation it replaces.
    Implementation exchange(Implementation replacement) {
        Implementation previous = std::move(current_);
        replaced_ = static_cast<bool>(replacement);
        current_ = replaced_ ? std::move(replacement) : original_;
        return previous;
    }
    const Implementation& current() const { return current_; }
    const Implementation& original() const { return original_; }
    bool isReplaced() const { return replaced_; }
    // Back to the platform's own behaviour (a fresh process, in tests).
    void restore() {
        current_ = original_;
        replaced_ = false;
    }

private:
    Implementation original_;
    Implementation current_;
    bool replaced_ = false;
};

VELMORA_PLATFORM_EXPORT_END
