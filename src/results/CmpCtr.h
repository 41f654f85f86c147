#pragma once
// The results work window CMP_CTR (work window 2): the competitors of the current contest with
// their flights, results and places; the current competitor and flight that the flights and
// calculations windows follow; the commands load, edit, add, remove, view, print and help.
namespace kvr {

// Makes the one results window and fills its slots of the kit (start-up calls it once).
void RegisterResultsWindow();

}  // namespace kvr
