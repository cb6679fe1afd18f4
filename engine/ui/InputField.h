#pragma once

#include <string>
#include <string_view>

#include "engine/scene/CallbackList.h"
#include "engine/scene/Ref.h"
#include "engine/ui/LayoutController.h"
#include "engine/ui/Selectable.h"

namespace engine {

template <class T>
class Fields;
class Graphic;
class Text;

enum class ContentType : int {
    Standard = 0,
    Autocorrected = 1,
    IntegerNumber = 2,
    DecimalNumber = 3,
    Alphanumeric = 4,
    Name = 5,
    EmailAddress = 6,
    Password = 7,
    Pin = 8,
};

/// A one-line text entry. A click focuses it; typed text arrives through the
/// event system. Input is filtered: control characters and malformed UTF-8
/// never enter, the content type limits the characters, and the limit counts
/// characters, not bytes. Its text component shows the text without rich-text
/// markup, so typed tags stay literal.
class InputField final : public Selectable, public LayoutController {
public:
    static void Describe(Fields<InputField>& f);

    std::string text;
    /// 0: no limit.
    int characterLimit = 0;
    ContentType contentType = ContentType::Standard;
    bool readOnly = false;
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    CallbackList onValueChanged;
    CallbackList onEndEdit;

    bool IsFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();
    /// Sets the text through the same filter as typing; listeners hear of a change.
    void SetText(std::string_view value);
    /// Typed text: filtered, limited, appended.
    void AppendText(std::string_view typed);
    void Backspace();

    void OnPointerClick(const PointerEventData& e) override;
    void ApplyLayout(RectTransform& self) override;

private:
    void OnDisable() override;
    bool Accepts(char32_t c, std::size_t position) const;
    bool AppendFiltered(std::string_view typed);
    std::string display_;
    bool focused_ = false;
};

}  // namespace engine
