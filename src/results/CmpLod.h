#pragma once
// Copying the competitors of another contest into the empty current one: the modal list CMP_LOD
// of the contests that have competitors, and the copy itself.
namespace kvr {

// Shows the list modal; a choice copies that contest's competitors (CmpCtrImpCompetitors).
void ShowCmpLod();
// Copies the competitors of contest SRCcnt into the current contest and fills the list.
void CmpCtrImpCompetitors(int SRCcnt);

}  // namespace kvr
