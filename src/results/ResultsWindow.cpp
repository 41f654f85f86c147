/*
 * Holds the registered window parts in a function-local static, created on first use; registering
 * replaces the whole set.
 */
#include "ResultsWindow.h"

namespace kvr {

namespace {
ResultsWindowParts& parts() {
    static ResultsWindowParts p;
    return p;
}
}  // namespace

void CmpCtrSetWindowParts(ResultsWindowParts p) { parts() = std::move(p); }
ui::PictureBox* CmpCtrListPicture() { return parts().list; }
const ResultsWindowParts& CmpCtrWindowParts() { return parts(); }

}  // namespace kvr
