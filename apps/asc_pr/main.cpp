// The altitude prediction program.
#include "prediction/Ascents.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    return kvr::RunAscPr();
}
