/*
 * An empty test that checks nothing and passes.
 */
#include <gtest/gtest.h>
TEST(DesktopIntegration, Placeholder) {}
