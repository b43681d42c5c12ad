#pragma once

class QWidget;

// With "--pelldocs-review" on the command line the window runs invisibly and reviews itself once the event
// loop delivers; without it nothing changes.
void setupReviewMode(QWidget *window);
