#pragma once
// The contest data file: one contest with its rows of the six tables as a text file, written
// by the contest list's export command and read by the import window.
namespace kvr {
class ChromeForm;

// The export command of the contest list FRMx for its contest CNTx: the file DDMMYYYY.CNT of
// the contest's date, with its questions and messages; the panel of FRMx tells the progress.
void CntLstWrkExport(ChromeForm& FRMx, int CNTx);

}  // namespace kvr
