# filled by the dictionary work
