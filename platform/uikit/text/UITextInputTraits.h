/*
 * A plain holder of keyboard settings with getters and setters and no logic of its own. Only
 * setSecureTextEntry is virtual, so a subclass can act when secure entry changes, while every
 * other setter just stores its value. A new instance asks for the default keyboard, return key,
 * autocorrection and appearance, sentence capitalisation, no secure entry and no automatic
 * return-key enabling.
 */
#pragma once
// What a text input asks of the keyboard: its layout, its return key and how it treats
// what is typed. The on-screen keyboard reads these when the input becomes first
// responder.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

enum class UIKeyboardType {
    // Only the layout to ask for; this class stores the choice and does not check what the
    // keyboard can show.
    Default, ASCIICapable, NumbersAndPunctuation, URL, NumberPad, PhonePad, NamePhonePad, EmailAddress,
    DecimalPad, Twitter, WebSearch,
};
enum class UIReturnKeyType { Default, Go, Google, Join, Next, Route, Search, Send, Yahoo, Done, EmergencyCall };
enum class UITextAutocapitalizationType { None, Words, Sentences, AllCharacters };
// Default leaves the choice to the keyboard, while No and Yes force it.
enum class UITextAutocorrectionType { Default, No, Yes };
enum class UIKeyboardAppearance { Default, Dark, Light };

class UITextInputTraits {
public:
    virtual ~UITextInputTraits() = default;

    UIKeyboardType keyboardType() const { return keyboardType_; }
    void setKeyboardType(UIKeyboardType type) { keyboardType_ = type; }
    UIReturnKeyType returnKeyType() const { return returnKeyType_; }
    void setReturnKeyType(UIReturnKeyType type) { returnKeyType_ = type; }
    UITextAutocapitalizationType autocapitalizationType() const { return autocapitalization_; }
    void setAutocapitalizationType(UITextAutocapitalizationType type) { autocapitalization_ = type; }
    UITextAutocorrectionType autocorrectionType() const { return autocorrection_; }
    void setAutocorrectionType(UITextAutocorrectionType type) { autocorrection_ = type; }
    UIKeyboardAppearance keyboardAppearance() const { return keyboardAppearance_; }
    void setKeyboardAppearance(UIKeyboardAppearance appearance) { keyboardAppearance_ = appearance; }
    bool isSecureTextEntry() const { return secureTextEntry_; }
    // The only virtual member, so an override sees each change of secure entry; an override that
    // does not call this one leaves isSecureTextEntry unchanged.
    virtual void setSecureTextEntry(bool secure) { secureTextEntry_ = secure; }
    // The return key stays disabled while there is no text.
    bool enablesReturnKeyAutomatically() const { return enablesReturnKeyAutomatically_; }
    void setEnablesReturnKeyAutomatically(bool enables) { enablesReturnKeyAutomatically_ = enables; }

private:
    UIKeyboardType keyboardType_ = UIKeyboardType::Default;
    UIReturnKeyType returnKeyType_ = UIReturnKeyType::Default;
    // Sentences is the default, unlike the other traits, which start at Default or false.
    UITextAutocapitalizationType autocapitalization_ = UITextAutocapitalizationType::Sentences;
    UITextAutocorrectionType autocorrection_ = UITextAutocorrectionType::Default;
    UIKeyboardAppearance keyboardAppearance_ = UIKeyboardAppearance::Default;
    bool secureTextEntry_ = false;
    bool enablesReturnKeyAutomatically_ = false;
};

VELMORA_PLATFORM_EXPORT_END
