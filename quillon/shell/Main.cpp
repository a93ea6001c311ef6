#include "KxControlApp.h"

CKxControlApp theApp;

int main(int argc, char** argv) { return AfxWinMain(argc, argv); }
