#pragma once

// The form record Ui::Updater, compiled by uic from updater.ui (editable in Qt Designer).
#include "ui_updater.h"
