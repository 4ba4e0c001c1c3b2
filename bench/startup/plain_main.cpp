// The reference of the start-up benchmark: a plain Qt Widgets program that
// opens a main window and a dialog in it, and ends once the dialog is shown,
// printing "shown" and its peak resident memory in kB (VmHWM).
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QTimer>
#include <QVBoxLayout>
#include <cstdio>
#include <cstdlib>

#include "PeakResident.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow window;
  window.resize(1280, 860);
  window.show();
  QDialog dialog(&window);
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(new QLineEdit);
  layout->addWidget(new QLineEdit);
  dialog.show();
  QTimer::singleShot(0, &app, [] {
    std::printf("shown %ld\n", PeakResidentKb());
    std::fflush(stdout);
    std::_Exit(0);
  });
  return app.exec();
}
