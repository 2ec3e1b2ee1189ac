# filled by the tests work
