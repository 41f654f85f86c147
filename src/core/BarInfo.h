#pragma once
// Writing a text into the main bar's info panel, for code that runs before or beside the bar
// (opening the database). The bar installs its writer when it exists; until then a text goes
// to the installed stand-in (nothing by default).
#include <QString>

#include <functional>

namespace kvr {

// Writes the text into the main bar's info panel in the ink the caller set.
void WriteBarInfo(const QString& text);
// Installs the writer behind WriteBarInfo (the bar, or a recorder in tests). An empty
// function restores the stand-in that drops the text.
void SetBarInfoWriter(std::function<void(const QString&)> writer);

}  // namespace kvr
