namespace testing_support {}
