// Precompiled Qt headers for the widget library and its tests.
#pragma once
#include "core_pch.h"
#include <QtWidgets/QtWidgets>
