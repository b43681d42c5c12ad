#pragma once

// The form's hidden labels name four pictures that the program does not carry, and the style-sheet engine
// complains about them whenever it polishes those labels. Drops exactly these complaints; every other message
// goes where it went before. Call before the application object exists.
void silenceAbsentFormPictures();
