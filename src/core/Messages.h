#pragma once
// The two modal notice windows as every procedure reaches them: the message window shows
// TxtMsg and empties it when it closes; the question window asks TxtAsk and leaves the answer
// "+" (yes) or "-" (no) in it. The windows install themselves at start-up; until then (and in
// tests that install a recorder) the installed handler stands in.
#include <functional>

namespace kvr {

// Shows TxtMsg in the modal message window and returns when it closed; TxtMsg is then "".
void ShowMessage();
// Shows TxtAsk in the modal question window and returns when it closed; TxtAsk is "+" or "-".
void AskQuestion();

// The handlers behind the two calls. Each must leave TxtMsg empty / TxtAsk "+" or "-".
void SetMessageHandler(std::function<void()> handler);
void SetQuestionHandler(std::function<void()> handler);

}  // namespace kvr
