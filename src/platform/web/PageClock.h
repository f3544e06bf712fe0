#pragma once

// The page's wall clock, milliseconds since 1970 (Date.now(): moves while the page sleeps).
double PageWallMs();
