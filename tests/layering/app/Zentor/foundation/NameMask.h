#pragma once
#include "Zentor/shell/MainWindow.h"
