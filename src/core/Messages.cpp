#include "Messages.h"

#include "Globals.h"

#include <QDebug>

namespace kvr {
namespace {
// Before the windows exist a message still reaches the user on the terminal, and a question is
// answered "no", the answer every question window preselects.
std::function<void()>& messageHandler() {
    static std::function<void()> h = [] {
        qWarning().noquote() << TxtMsg;
        TxtMsg.clear();
    };
    return h;
}
std::function<void()>& questionHandler() {
    static std::function<void()> h = [] { TxtAsk = QStringLiteral("-"); };
    return h;
}
}  // namespace

void ShowMessage() { messageHandler()(); }
void AskQuestion() { questionHandler()(); }

void SetMessageHandler(std::function<void()> handler) {
    if (handler) messageHandler() = std::move(handler);
}
void SetQuestionHandler(std::function<void()> handler) {
    if (handler) questionHandler() = std::move(handler);
}

}  // namespace kvr
