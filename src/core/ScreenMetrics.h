#pragma once

// The screen metrics every layout reads, in content units. centerX / centerY are the centre of
// the content area; screenWidth / screenHeight the visible width and height (wider or taller
// than the content area on screens of another aspect); screenLeft ... screenBottom the visible
// edges.
extern double centerX;
extern double centerY;
extern double screenWidth;
extern double screenHeight;
extern double screenLeft;
extern double screenRight;
extern double screenTop;
extern double screenBottom;

// Reads them from the running device (start step 7, and the screens that refresh them).
void refreshScreenMetrics();
