// Sizes that decide how wide the text boxes of the answer page are. The page
// is built from them, and the question-bank builder measures the source's
// text lines against the same numbers, so the two cannot drift apart.
#pragma once

namespace answering {

// The window's size when it opens.
inline constexpr int kWindowWidth = 1270;
inline constexpr int kWindowHeight = 960;

// The question half and the explanation half share the page's width equally;
// inside each, the boxes keep this margin to the half's frame and this gap
// between them.
inline constexpr int kHalfMargin = 4;
inline constexpr int kHalfSpacing = 4;

// The column of the answer list and its buttons, to the right of the choices.
inline constexpr int kAnswerColumnWidth = 104;

} // namespace answering
