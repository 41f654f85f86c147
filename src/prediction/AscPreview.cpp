#include "Ascents.h"
namespace kvr {
void ASCENTS::AscClrDiaPicture() {}
void ASCENTS::AscLstShwModels() {}
void ASCENTS::AscLstShwEngines() {}
void ASCENTS::AscLstShwDiags() {}
void ASCENTS::PreviewAt(double&, double&) const {}
}
