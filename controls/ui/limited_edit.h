#pragma once

// The length limit of a text field: a pair (T characters, B bytes). When the
// text grows past T characters it is cut to at most B bytes, counted as
// TruncateToByteLength counts them; the caret keeps its place.

class QLineEdit;
class QPlainTextEdit;

// Applies the rule once to the field's current text.
void OnChangeLimitedEdit(QLineEdit* edit, int maxChars, int maxBytes);
void OnChangeLimitedEdit(QPlainTextEdit* edit, int maxChars, int maxBytes);

// Applies the rule on every change from now on. Dialogs attach after their
// initialisation, so texts they fill in themselves are not cut.
void AttachLengthLimit(QLineEdit* edit, int maxChars, int maxBytes);
void AttachLengthLimit(QPlainTextEdit* edit, int maxChars, int maxBytes);
