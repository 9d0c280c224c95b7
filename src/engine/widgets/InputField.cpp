/*
 * Edits a UTF-8 string at a caret and mirrors it into a label. Each edit that alters the text
 * updates m_text and m_caret first, then goes through Changed, which restarts the blink, refreshes
 * the label and tells the listeners; a caret move only restarts the blink. Stepping by whole
 * characters keeps the caret from splitting a multi-byte sequence.
 */
#include "engine/widgets/InputField.h"

#include <cmath>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflector.h"
#include "engine/time/Time.h"
#include "engine/widgets/EventSystem.h"
#include "engine/widgets/Graphic.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(InputField);

namespace {
bool IsContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// Counts the bytes that start a character, so "é" (two bytes) counts as 1.
std::size_t CharCount(std::string_view s) {
    std::size_t n = 0;
    for (const char c : s)
        if (!IsContinuation(static_cast<unsigned char>(c))) ++n;
    return n;
}

std::size_t PrevBoundary(const std::string& s, std::size_t i) {
    if (i == 0) return 0;
    --i;
    while (i > 0 && IsContinuation(static_cast<unsigned char>(s[i]))) --i;
    return i;
}

std::size_t NextBoundary(const std::string& s, std::size_t i) {
    if (i >= s.size()) return s.size();
    ++i;
    while (i < s.size() && IsContinuation(static_cast<unsigned char>(s[i]))) ++i;
    return i;
}

// The first `limit` characters of `s` (all of them for limit 0).
std::string CutToLimit(std::string s, int limit) {
    if (limit <= 0) return s;
    std::size_t chars = 0;
    // With limit 2, "aéb" has its third character at byte 3, so the first 3 bytes, "aé", are
    // returned.
    for (std::size_t i = 0; i < s.size(); i = NextBoundary(s, i))
        if (++chars > static_cast<std::size_t>(limit)) return s.substr(0, i);
    return s;
}
}  // namespace

void InputField::SetText(std::string text) {
    m_text = CutToLimit(std::move(text), characterLimit);
    m_caret = m_text.size();
    Changed();
}

void InputField::SetCaretPosition(int byteOffset) {
    // The end of the text is a valid caret position, so the clamp stops at size() and the loop
    // doesn't read a byte there.
    std::size_t i = byteOffset < 0 ? 0 : std::min(static_cast<std::size_t>(byteOffset), m_text.size());
    while (i > 0 && i < m_text.size() && IsContinuation(static_cast<unsigned char>(m_text[i]))) --i;
    m_caret = i;
    RestartCaretBlink();
}

bool InputField::IsFocused() const {
    return EventSystem::Focused() == this;
}

bool InputField::CaretVisible() const {
    if (!IsFocused() || !IsActiveAndEnabled()) return false;
    if (!(caretBlinkRate > 0) || !std::isfinite(caretBlinkRate)) return true;
    const double cycles = (Time::UnscaledTime() - m_blinkStart) * caretBlinkRate;
    // The fractional part is the place in the cycle: at rate 0.85, 0.5 s gives 0.425 (shown) and
    // 0.6 s gives 0.51 (hidden).
    return cycles - std::floor(cycles) < 0.5;
}

void InputField::RestartCaretBlink() {
    m_blinkStart = Time::UnscaledTime();
}

Text* InputField::Label() const {
    return gameObject() ? gameObject()->GetComponentInChildren<Text>(true) : nullptr;
}

void InputField::Insert(std::string_view utf8) {
    std::string clean;
    for (const char c : utf8)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) clean += c;
    if (clean.empty()) return;
    if (characterLimit > 0) {
        // The min keeps the unsigned subtraction from wrapping when the text is already longer
        // than the limit.
        const std::size_t room = static_cast<std::size_t>(characterLimit) -
                                 std::min<std::size_t>(CharCount(m_text), static_cast<std::size_t>(characterLimit));
        clean = CutToLimit(clean, static_cast<int>(room));
        // A room of 0 must stop here, because CutToLimit reads limit 0 as unlimited and returns
        // the whole insert.
        if (room == 0 || clean.empty()) return;
    }
    m_text.insert(m_caret, clean);
    m_caret += clean.size();
    Changed();
}

void InputField::Backspace() {
    if (m_caret == 0) return;
    const std::size_t from = PrevBoundary(m_text, m_caret);
    m_text.erase(from, m_caret - from);
    m_caret = from;
    Changed();
}

void InputField::DeleteForward() {
    if (m_caret >= m_text.size()) return;
    m_text.erase(m_caret, NextBoundary(m_text, m_caret) - m_caret);
    Changed();
}

void InputField::MoveCaret(int characters) {
    // Both loops stay put at the ends of the text, so a count that is too large is harmless.
    for (; characters > 0; --characters) m_caret = NextBoundary(m_text, m_caret);
    for (; characters < 0; ++characters) m_caret = PrevBoundary(m_text, m_caret);
    RestartCaretBlink();
}

void InputField::Submit() {
    const std::vector<TextCallback> calls = onSubmit;
    const std::string text = m_text;
    for (const TextCallback& c : calls) c(text);
}

void InputField::Changed() {
    RestartCaretBlink();
    Show();
    // List and text are copied so that a callback may edit the field or the list during the loop.
    const std::vector<TextCallback> calls = onValueChanged;
    const std::string text = m_text;
    for (const TextCallback& c : calls) c(text);
}

void InputField::Show() {
    Text* label = Label();
    if (!label) return;
    // Taken before the first dimming; reading it again later would halve an already dimmed
    // placeholder, 1 to 0.5 to 0.25.
    if (m_labelAlpha < 0) m_labelAlpha = label->color.a;
    label->SetText(m_text.empty() ? placeholder : m_text);
    label->color.a = m_text.empty() ? m_labelAlpha * PLACEHOLDER_ALPHA : m_labelAlpha;
}

void InputField::Reflect(Reflector& r) {
    r.Field("text", m_text);
    // The old offset may lie past the end of a newly read text or inside one of its characters.
    m_caret = m_text.size();
    r.Field("placeholder", placeholder);
    r.Field("characterLimit", characterLimit);
    r.Field("caretBlinkRate", caretBlinkRate);
}

}  // namespace engine
