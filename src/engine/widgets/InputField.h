// Text input field: a widget holding an editable text with a caret. A pointer down on it
// gives it the keyboard focus (the event system keeps one focused field); typed text is
// inserted at the caret, Backspace/Delete remove a character, Left/Right move the caret,
// Return submits. The field shows its text (or `placeholder` while empty) in the first
// Text label below it (the placeholder at PLACEHOLDER_ALPHA of the label's opacity, so it
// does not pass for a typed value); while focused the renderer draws a blinking caret there.
// Used by the cheat panel.
//
// Decisions: the caret is a byte offset that always sits on a UTF-8 character boundary;
// `characterLimit` counts characters (0: no limit); control characters are not inserted.
// The caret blinks on unscaled time, shown for the first half of each cycle; gaining the
// focus, an edit or a caret move starts a cycle, so the caret shows while the player types.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/widgets/Callback.h"

namespace engine {

class Text;
using TextCallback = Callback<const std::string&>;

class InputField : public Component {
public:
    static constexpr float PLACEHOLDER_ALPHA = 0.5f;
    std::string placeholder;
    int characterLimit = 0;
    // Caret blink cycles per second; 0 keeps the caret shown.
    float caretBlinkRate = 0.85f;
    std::vector<TextCallback> onValueChanged;
    std::vector<TextCallback> onSubmit;

    const std::string& GetText() const { return m_text; }
    // Replaces the text (cut to the limit), puts the caret at its end and tells onValueChanged.
    void SetText(std::string text);
    int CaretPosition() const { return static_cast<int>(m_caret); }
    // Moves the caret to the character boundary at or before `byteOffset`.
    void SetCaretPosition(int byteOffset);
    bool IsFocused() const;
    // Whether the caret is drawn now: the field has the focus and its blink is in the shown half.
    bool CaretVisible() const;
    // Starts a blink cycle with the caret shown; focus changes and edits call it.
    void RestartCaretBlink();
    // The label the field shows its text in (the first Text below it), or nullptr.
    Text* Label() const;

    // Editing steps; the event system calls them for the focused field.
    void Insert(std::string_view utf8);
    void Backspace();
    void DeleteForward();
    void MoveCaret(int characters);
    void Submit();

    void Reflect(Reflector& r) override;

protected:
    void Start() override { Show(); }

private:
    void Changed();
    void Show();
    std::string m_text;
    std::size_t m_caret = 0;
    double m_blinkStart = 0;
    // The label's own opacity, taken the first time the field shows its text.
    float m_labelAlpha = -1;
};

}  // namespace engine
