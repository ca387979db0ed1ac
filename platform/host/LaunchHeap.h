#pragma once
// Sets up the process's heap for an app's start: called once, first thing, before the
// app makes its windows.

void prepareLaunchHeap();
