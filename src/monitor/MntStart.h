#pragma once
// The monitor's start: the home directory and the two keys of KVR.INI it reads, and the
// connection to Kvr_ad's database as a reader.
#include <QString>

namespace kvr::mnt {

// The pattern of the monitor's program file, which marks the home directory.
inline const char* const KvrWatchPattern = "KVR?????.EXE";

// HomKvr (made the current directory), DbsKvr, LngKvr ("GER" when empty) and the angle
// constants. A missing home, KVR.INI or [KVR] section is shown and ends the program.
void MntIniProgram();

// Opens DbsKvr (resolved against HomKvr) as a reader into ObjDbs and sets OpnDbs to 1 when
// KVR_CNT.DBF, KVR_CMP.DBF and KVR_FLY.DBF are there; otherwise shows why and leaves 0.
void MntOpnDataBase();

// Closes the database (a failure of the close ignored) and sets OpnDbs to 0, so that the next
// load connects again.
void MntClsDataBase();

}  // namespace kvr::mnt
