#pragma once
// The language of messages and help: German texts when LngKvr is "GER", English otherwise.
#include <QString>

namespace kvr {

bool German();
// The text of the current language (UTF-8 literals).
QString Lng(const char* english, const char* german);
QString Lng(const QString& english, const QString& german);

}  // namespace kvr
