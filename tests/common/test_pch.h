// Precompiled headers shared by every test executable: the widget layers'
// and QtTest's.
#pragma once
#include "gui_pch.h"
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
