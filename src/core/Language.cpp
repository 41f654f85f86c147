/*
 * Chooses between an English and a German text by LngKvr, which is compared afresh at each call.
 */
#include "Language.h"

#include "core/Globals.h"

namespace kvr {

bool German() { return LngKvr == QLatin1String("GER"); }

QString Lng(const char* english, const char* german) {
    return QString::fromUtf8(German() ? german : english);
}

QString Lng(const QString& english, const QString& german) { return German() ? german : english; }

}  // namespace kvr
