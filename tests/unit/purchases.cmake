# The purchase service stand-in and its window card.
longshot_unit_test(purchases_tests SOURCES unit/purchases_test.cpp LIBS longshot_purchases)
