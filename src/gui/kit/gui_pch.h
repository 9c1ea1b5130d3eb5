// Precompiled Qt headers for the widget layers: the core's and the widget
// classes most of their units use.
#pragma once
#include "core_pch.h"
#include <QtGui/QAction>
#include <QtGui/QIcon>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>
