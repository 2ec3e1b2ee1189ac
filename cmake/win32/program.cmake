# filled by the program work
