#pragma once

class QWidget;

// The About box (dialog 103); Dismiss, Enter and Escape close it.
void ShowAboutBox(QWidget* owner);
