// The start-up anchor of bench_process: a program that links QtCore alone,
// makes its core application and ends.
#include <QCoreApplication>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    return 0;
}
