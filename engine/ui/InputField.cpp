/*
 * Holds the edited text, filters what enters it and shows it through other components. AppendText
 * and SetText both go through AppendFiltered, which asks Accepts about each code point. Focus is
 * kept in focused_ and reported to the UiSystem. ApplyLayout later copies the text, or a mask, to
 * the text component, so edits themselves do not touch the visuals.
 */
#include "engine/ui/InputField.h"

#include "engine/scene/Fields.h"
#include "engine/scene/World.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Utf8.h"

namespace engine {

void InputField::Describe(Fields<InputField>& f) {
    f.Base<Selectable>();
    f("text", &InputField::text);
    f("characterLimit", &InputField::characterLimit);
    f("contentType", &InputField::contentType);
    f("readOnly", &InputField::readOnly);
    f("textComponent", &InputField::textComponent);
    f("placeholder", &InputField::placeholder);
    f("onValueChanged", &InputField::onValueChanged);
    f("onEndEdit", &InputField::onEndEdit);
    f.Method("ActivateInputField", &InputField::ActivateInputField);
    f.Method("DeactivateInputField", &InputField::DeactivateInputField);
}

// position counts code points already in the text. Since accepted characters are appended one at a
// time, the search for a point also sees those from the same input: "1.2.3" as a decimal becomes
// "1.23".
bool InputField::Accepts(char32_t c, std::size_t position) const {
    if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0) || c == Utf8::Replacement) return false;
    const bool digit = c >= '0' && c <= '9';
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    switch (contentType) {
        case ContentType::IntegerNumber:
            return digit || (c == '-' && position == 0);
        case ContentType::DecimalNumber:
            return digit || (c == '-' && position == 0) || (c == '.' && text.find('.') == std::string::npos);
        case ContentType::Pin:
            return digit;
        case ContentType::Alphanumeric:
            return digit || letter;
        default:
            return true;
    }
}

void InputField::AppendText(std::string_view typed) {
    if (!readOnly && AppendFiltered(typed)) onValueChanged.Invoke();
}

bool InputField::AppendFiltered(std::string_view typed) {
    std::size_t count = Utf8::Length(text);
    bool changed = false;
    // Utf8::Next advances i, so a refused character is skipped without using up the limit.
    for (std::size_t i = 0; i < typed.size();) {
        const char32_t c = Utf8::Next(typed, i);
        if (characterLimit > 0 && count >= static_cast<std::size_t>(characterLimit)) break;
        if (!Accepts(c, count)) continue;
        Utf8::Append(text, c);
        ++count;
        changed = true;
    }
    return changed;
}

// Compares the filtered result with the old text, so setting "12a" on a Pin that holds "12"
// notifies nobody. readOnly does not block this path.
void InputField::SetText(std::string_view value) {
    const std::string before = text;
    text.clear();
    AppendFiltered(value);
    if (text != before) onValueChanged.Invoke();
}

void InputField::Backspace() {
    if (readOnly || text.empty()) return;
    // Drop the whole last code point, never half of one.
    std::size_t last = 0;
    for (std::size_t i = 0; i < text.size();) {
        last = i;
        Utf8::Next(text, i);
    }
    // last is the byte where the final code point starts: for "aé" it is 1, which leaves "a".
    text.erase(last);
    onValueChanged.Invoke();
}

void InputField::ActivateInputField() {
    if (!IsInteractable() || focused_) return;
    focused_ = true;
    UiSystem::Of(World::Of(*this)).SetFocus(this);
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before the calls below, so a nested call from them returns at the guard and
    // onEndEdit runs once per edit.
    focused_ = false;
    if (UiSystem* ui = UiSystem::TryOf(World::Of(*this))) ui->SetFocus(nullptr);
    onEndEdit.Invoke();
}

void InputField::OnPointerClick(const PointerEventData&) { ActivateInputField(); }

void InputField::OnDisable() { DeactivateInputField(); }

void InputField::ApplyLayout(RectTransform&) {
    if (Text* t = textComponent.Get()) {
        t->supportRichText = false;
        if (contentType == ContentType::Password || contentType == ContentType::Pin) {
            // One star per character, not per byte: "né" takes three bytes and shows two stars.
            display_.assign(Utf8::Length(text), '*');
            if (t->text != display_) t->text = display_;
        } else if (t->text != text) {
            t->text = text;
        }
    }
    if (Graphic* p = placeholder.Get(); p && p->Enabled() != text.empty()) p->SetEnabled(text.empty());
}

}  // namespace engine
