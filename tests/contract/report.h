// Whether the program reports what it got on standard error (--report).
#pragma once

extern bool reporting;
